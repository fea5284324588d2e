# The newest entry of debian/changelog names the version that project() holds and is dated no
# earlier than its release day, the version's last field: dpkg-buildpackage takes
# SOURCE_DATE_EPOCH from that date, so a stale entry would stamp a new release's files with an old
# date. The entry's own date is the day the package was made, which lintian holds against the
# Standards-Version (timewarp-standards-version), so it may come after the program's release.
# Usage: cmake -DCHANGELOG=debian/changelog -DVERSION=1.0.20110110 -P DebianChangelogTest.cmake
cmake_policy(VERSION 3.25)
file(STRINGS ${CHANGELOG} lines)
list(GET lines 0 heading)
if(NOT heading MATCHES "^quillmere \\(([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog begins with no entry of quillmere: ${heading}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is ${CMAKE_MATCH_1}, project() says ${VERSION}")
endif()
string(REGEX MATCH "[0-9]+$" release_day "${VERSION}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS lines)
  if(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    list(FIND months ${CMAKE_MATCH_2} month)
    if(month LESS 0)
      message(FATAL_ERROR "debian/changelog's newest entry has no month: ${line}")
    endif()
    math(EXPR entry_day "${year} * 10000 + (${month} + 1) * 100 + ${day}")
    if(entry_day LESS release_day)
      message(FATAL_ERROR "debian/changelog's newest entry is dated ${entry_day}, "
                          "before the release day ${release_day}")
    endif()
    return()
  endif()
endforeach()
message(FATAL_ERROR "debian/changelog's newest entry has no trailer line")
