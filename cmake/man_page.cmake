# Writes the manual page from its template, with the SYNOPSIS made of the forms that the
# program's own usage gives: the lines of `glyfor-cli --help` up to the first blank one.
# Usage: cmake -DHELP=help.txt -DTEMPLATE=glyfor-cli.1.in -DOUTPUT=glyfor-cli.1
#              -DGLYFOR_VERSION=1.11 -P man_page.cmake
file(STRINGS ${HELP} help_lines)
set(GLYFOR_SYNOPSIS "")
foreach(line IN LISTS help_lines)
  if(line STREQUAL "")
    break()
  endif()
  string(REGEX REPLACE "^(Usage:)? *glyfor-cli *" "" form "${line}")
  # roff: a backslash is written \e, a minus sign that must stay one \-.
  string(REPLACE "\\" "\\e" form "${form}")
  string(REPLACE "-" "\\-" form "${form}")
  string(APPEND GLYFOR_SYNOPSIS ".SY glyfor\\-cli\n${form}\n.YS\n")
endforeach()
if(GLYFOR_SYNOPSIS STREQUAL "")
  message(FATAL_ERROR "${HELP} holds no usage")
endif()
string(STRIP "${GLYFOR_SYNOPSIS}" GLYFOR_SYNOPSIS)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
