# The newest entry of debian/changelog names the version that project() holds and is dated on its
# release day: dpkg-buildpackage takes SOURCE_DATE_EPOCH from that date, so a stale entry would
# stamp a new release's files with an old date.
# Usage: cmake -DCHANGELOG=debian/changelog -DVERSION=... -DDATE="Mon, 10 Jan 2011 00:00:00 +0000"
#          -P DebianChangelogTest.cmake
file(STRINGS ${CHANGELOG} lines)
list(GET lines 0 heading)
if(NOT heading MATCHES "^quillmere \\(([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog begins with no entry of quillmere: ${heading}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is ${CMAKE_MATCH_1}, project() says ${VERSION}")
endif()
foreach(line IN LISTS lines)
  if(line MATCHES "^ -- .*>  (.+)$")
    if(NOT CMAKE_MATCH_1 STREQUAL DATE)
      message(FATAL_ERROR "debian/changelog's newest entry is dated ${CMAKE_MATCH_1}, "
                          "the release date is ${DATE}")
    endif()
    return()
  endif()
endforeach()
message(FATAL_ERROR "debian/changelog's newest entry has no trailer line")
