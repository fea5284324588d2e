# Puts the page together: page.html with its style, its script, the core's script and the banner
# (as a data: address) written into it, with the version and the initial key. The core's script
# is both builds of the core and core-choice.js, which starts one of them. Run by
# web/CMakeLists.txt with SOURCE_DIR, CORE, CORE_SIMD128, BANNER, BASE64, VERSION, DEFAULT_KEY
# and OUTPUT set.

file(READ ${SOURCE_DIR}/page.css PAGE_STYLE)
file(READ ${SOURCE_DIR}/page.js PAGE_SCRIPT)
file(READ ${CORE} core_portable)
file(READ ${CORE_SIMD128} core_simd128)
file(READ ${SOURCE_DIR}/core-choice.js core_choice)
string(CONCAT CORE_SCRIPT "${core_portable}" "\n" "${core_simd128}" "\n" "${core_choice}")
execute_process(COMMAND ${BASE64} -w0 ${BANNER} OUTPUT_VARIABLE banner COMMAND_ERROR_IS_FATAL ANY)
set(BANNER_ADDRESS "data:image/jpeg;base64,${banner}")

# An inline script ends at the first "</script" in it, whatever JavaScript means there.
foreach(script PAGE_SCRIPT CORE_SCRIPT)
  string(TOLOWER "${${script}}" lower)
  string(FIND "${lower}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${script} holds </script, which would end its element early")
  endif()
endforeach()

# The key is an attribute's value: the characters that could end it or start markup are escaped.
string(REPLACE "&" "&amp;" DEFAULT_KEY "${DEFAULT_KEY}")
string(REPLACE "\"" "&quot;" DEFAULT_KEY "${DEFAULT_KEY}")
string(REPLACE "<" "&lt;" DEFAULT_KEY "${DEFAULT_KEY}")

configure_file(${SOURCE_DIR}/page.html ${OUTPUT} @ONLY)
