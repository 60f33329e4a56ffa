# Writes the build's version id: the project's version, and the commit when built from a git checkout
# ("0.1.0+git412.g1a2b3c4", with ".dirty" when tracked files differ from that commit). The count of
# commits comes first so that packages of later commits sort as newer (a hash alone does not order). Run at every build
# (cmake -P), so that a commit made after configuring still shows; the files are only rewritten when
# the id changes, so nothing is rebuilt otherwise.
#   -DPROJECT_VERSION=0.1.0 -DSOURCE_DIR=... -DHEADER=.../BuildVersion.inc -DTEXT=.../version.txt
#   -DCHANGELOG=.../changelog (the package's changelog entry for this id, dated by the commit)
cmake_minimum_required(VERSION 3.25)

set(id "${PROJECT_VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=7 HEAD
    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE commit RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-list --count HEAD
    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND commit AND count)
    string(APPEND id "+git${count}.g${commit}")
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%aD HEAD
      WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(what "Built from commit ${commit}.")
    execute_process(COMMAND "${GIT_EXECUTABLE}" status --porcelain --untracked-files=no
      WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      string(APPEND id ".dirty")
    endif()
  endif()
endif()

if(NOT date)
  # Outside a checkout the entry keeps one fixed date, so that two builds of one release match.
  set(date "Wed, 01 Jan 2025 00:00:00 +0000")
  set(what "Release ${PROJECT_VERSION}.")
endif()

# Written next to the final file and copied over only when different, so that the timestamp moves
# only with the id.
function(write_if_changed file content)
  file(WRITE "${file}.new" "${content}")
  file(COPY_FILE "${file}.new" "${file}" ONLY_IF_DIFFERENT)
  file(REMOVE "${file}.new")
endfunction()
write_if_changed("${HEADER}" "\"${id}\"\n")
write_if_changed("${TEXT}" "${id}\n")
if(CHANGELOG)
  write_if_changed("${CHANGELOG}" "scramble (${id}) unstable; urgency=medium\n\n  * ${what}\n\n -- The Scramble developers <scramble@example.org>  ${date}\n")
endif()
