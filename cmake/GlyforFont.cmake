# glyfor_add_font(TARGET OUTPUT SOURCES file... [LITERALS] [CC_RL] [SIGNED])
#
# Generates the Kanji font OUTPUT (relative to the current binary directory) from the
# Shift-JIS SOURCES (relative to the current source directory) for TARGET, which compiles the
# reader font_kanji.c: OUTPUT joins TARGET's sources, so that it is generated first, its
# directory joins TARGET's include path and FONT_KANJI_FILE names it. LITERALS collects only
# the characters inside string and character literals; CC_RL and SIGNED choose the section
# syntax and the byte form of both fonts, so they also define FONT_ANK_CC_RL and
# FONT_ANK_SIGNED for font_ank.c.
#
# The banner's time is SOURCE_DATE_EPOCH as configured (0 when unset), so a source that
# changes without adding a character gives the same bytes: glyfor-cli then leaves OUTPUT as
# it is, and nothing that includes it is compiled again.
function(glyfor_add_font target output)
  cmake_parse_arguments(PARSE_ARGV 2 arg "LITERALS;CC_RL;SIGNED" "" "SOURCES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "glyfor_add_font: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "glyfor_add_font: no SOURCES for ${output}")
  endif()
  cmake_path(ABSOLUTE_PATH output BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    OUTPUT_VARIABLE font)
  set(sources)
  foreach(source IN LISTS arg_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
      OUTPUT_VARIABLE path)
    list(APPEND sources "${path}")
  endforeach()
  set(options)
  set(definitions)
  if(arg_LITERALS)
    list(APPEND options --literals)
  endif()
  if(arg_CC_RL)
    list(APPEND options --cc-rl)
    list(APPEND definitions FONT_ANK_CC_RL)
  endif()
  if(arg_SIGNED)
    list(APPEND options --signed)
    list(APPEND definitions FONT_ANK_SIGNED)
  endif()
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  else()
    set(epoch 0)
  endif()
  add_custom_command(OUTPUT "${font}"
    COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${epoch}"
      "${GLYFOR_CLI}" generate ${options} -o "${font}" ${sources}
    DEPENDS ${sources} "${GLYFOR_CLI}"
    COMMENT "Generating the Kanji font ${output}"
    VERBATIM)
  cmake_path(GET font PARENT_PATH directory)
  cmake_path(GET font FILENAME name)
  target_sources(${target} PRIVATE "${font}")
  target_include_directories(${target} PRIVATE "${directory}")
  target_compile_definitions(${target} PRIVATE "FONT_KANJI_FILE=\"${name}\"" ${definitions})
endfunction()
