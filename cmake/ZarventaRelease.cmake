# The version (project(... VERSION ...)) and ZARVENTA_RELEASE_DATE in the forms that the
# program and its documents write them. Every file that names the version is generated
# from these: commands/version.h.in for the program, the manual pages and the AppStream
# metadata; the Debian changelog is history, written by hand, so it is checked instead.

if(NOT ZARVENTA_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "ZARVENTA_RELEASE_DATE must be year-month-day: ${ZARVENTA_RELEASE_DATE}")
endif()
set(ZARVENTA_RELEASE_YEAR "${CMAKE_MATCH_1}")
set(ZARVENTA_RELEASE_MONTH "${CMAKE_MATCH_2}")
set(ZARVENTA_RELEASE_DAY "${CMAKE_MATCH_3}")
# month/day/year, as the About box writes it: 12/17/2026.
set(ZARVENTA_RELEASE_DATE_US "${ZARVENTA_RELEASE_MONTH}/${ZARVENTA_RELEASE_DAY}/${ZARVENTA_RELEASE_YEAR}")
# Month and year, as manual pages date themselves: December 2026.
set(month_names January February March April May June July August September October November
    December)
math(EXPR month_index "${ZARVENTA_RELEASE_MONTH} - 1")
list(GET month_names ${month_index} month_name)
set(ZARVENTA_RELEASE_MONTH_YEAR "${month_name} ${ZARVENTA_RELEASE_YEAR}")

set(changelog "${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog")
file(STRINGS "${changelog}" changelog_head LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT changelog_head MATCHES "^zarventa \\(${version_pattern}-[0-9]+\\) ")
    message(FATAL_ERROR "packaging/debian/changelog must start with an entry for version "
        "${PROJECT_VERSION}, not: ${changelog_head}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")
unset(month_names)
unset(month_index)
unset(month_name)
unset(changelog)
unset(changelog_head)
unset(version_pattern)
