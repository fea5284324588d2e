# The release date, read from the version's last field (YYYYMMDD): QUILLMERE_RELEASE_DATE in ISO
# form for manual pages and AppStream, fixed by the version, never by the day of the build.
string(REGEX REPLACE "^([0-9][0-9][0-9][0-9])([0-9][0-9])([0-9][0-9])$" "\\1;\\2;\\3"
  release_fields "${PROJECT_VERSION_PATCH}")
list(LENGTH release_fields release_field_count)
if(NOT release_field_count EQUAL 3)
  message(FATAL_ERROR "The version's last field must be the release date, YYYYMMDD")
endif()
list(GET release_fields 0 release_year)
list(GET release_fields 1 release_month)
list(GET release_fields 2 release_day)
# Days since 1970-01-01 in the proleptic Gregorian calendar, counting years from March so that
# the leap day falls last.
math(EXPR release_month "${release_month}")
math(EXPR release_day "${release_day}")
if(release_month LESS_EQUAL 2)
  math(EXPR release_year "${release_year} - 1")
  math(EXPR release_month "${release_month} + 9")
else()
  math(EXPR release_month "${release_month} - 3")
endif()
math(EXPR release_days "${release_year} * 365 + ${release_year} / 4 - ${release_year} / 100
  + ${release_year} / 400 + (153 * ${release_month} + 2) / 5 + ${release_day} - 1 - 719468")
# string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set.
set(build_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
math(EXPR release_epoch "${release_days} * 86400")
set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
string(TIMESTAMP QUILLMERE_RELEASE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${build_date_epoch}")
