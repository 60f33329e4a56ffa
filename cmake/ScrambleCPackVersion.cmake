# Read by cpack before packaging: the package takes the id of the build it packs, written by the
# build into version.txt, rather than the id known when the project was configured.
if(NOT EXISTS "${CPACK_SCRAMBLE_VERSION_FILE}")
  message(FATAL_ERROR "${CPACK_SCRAMBLE_VERSION_FILE} is missing: build the project before packaging it")
endif()
file(STRINGS "${CPACK_SCRAMBLE_VERSION_FILE}" CPACK_PACKAGE_VERSION LIMIT_COUNT 1)
set(CPACK_DEBIAN_PACKAGE_VERSION "${CPACK_PACKAGE_VERSION}")
