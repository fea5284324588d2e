# Puts the page together: page.html with its style, its script, the core's script, the banner and
# the icon (as data: addresses) written into it, with the version and the initial key. The core's
# script is both builds of the core and core-choice.js, which starts one of them. Run by
# web/CMakeLists.txt with SOURCE_DIR, CORE, CORE_SIMD128, BANNER, ICON, BASE64, VERSION,
# DEFAULT_KEY and OUTPUT set. With FOLDER set it makes the copy for a web server instead:
# FOLDER/index.html, which also links its manifest and starts its service worker, and that
# worker, named after the page it keeps.

file(READ ${SOURCE_DIR}/page.css PAGE_STYLE)
file(READ ${SOURCE_DIR}/page.js PAGE_SCRIPT)
file(READ ${CORE} core_portable)
file(READ ${CORE_SIMD128} core_simd128)
file(READ ${SOURCE_DIR}/core-choice.js core_choice)
string(CONCAT CORE_SCRIPT "${core_portable}" "\n" "${core_simd128}" "\n" "${core_choice}")
execute_process(COMMAND ${BASE64} -w0 ${BANNER} OUTPUT_VARIABLE banner COMMAND_ERROR_IS_FATAL ANY)
set(BANNER_ADDRESS "data:image/jpeg;base64,${banner}")
execute_process(COMMAND ${BASE64} -w0 ${ICON} OUTPUT_VARIABLE icon COMMAND_ERROR_IS_FATAL ANY)
set(ICON_ADDRESS "data:image/png;base64,${icon}")

if(DEFINED FOLDER)
  set(WORKER_SOURCES "blob: 'self'")
  set(MANIFEST_POLICY "; manifest-src 'self'")
  set(INSTALL_LINKS [[<link rel="manifest" href="manifest.webmanifest">
<link rel="apple-touch-icon" href="icon-192.png">]])
  file(READ ${SOURCE_DIR}/install.js install_script)
  set(INSTALL_SCRIPT "<script>\n${install_script}</script>")
else()
  set(WORKER_SOURCES "blob:")
  set(MANIFEST_POLICY "")
  set(INSTALL_LINKS "")
  set(INSTALL_SCRIPT "")
endif()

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

if(DEFINED FOLDER)
  configure_file(${SOURCE_DIR}/page.html ${FOLDER}/index.html @ONLY)
  file(SHA256 ${FOLDER}/index.html page_digest)
  string(SUBSTRING ${page_digest} 0 16 PAGE_DIGEST)
  configure_file(${SOURCE_DIR}/service-worker.js ${FOLDER}/service-worker.js @ONLY)
else()
  configure_file(${SOURCE_DIR}/page.html ${OUTPUT} @ONLY)
endif()
