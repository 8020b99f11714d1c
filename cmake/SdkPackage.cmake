# The tool authors' package, dist/lumo-sdk-<version>-windows-x64.zip in the build folder:
#   bin/lumo-json.exe                        the drawing as JSON and JSON back to the host
#   include/, lib/, lib/cmake/Lumo/, share/  the installed library (headers, static libraries,
#                                            CMake package with the cross-compiler's toolchain
#                                            file, license)
#   docs/                                    the library guide, lumo-json's page and JSON Schema
#   examples/guide/, examples/json/          the guide's example programs, the Python example
# scripts/package.sh copies it to build/dist/.
set(LUMO_SDK_PACKAGE ${CMAKE_BINARY_DIR}/dist/lumo-sdk-${PROJECT_VERSION}-windows-x64.zip)
set(sdk ${CMAKE_BINARY_DIR}/dist/sdk-stage)
set(top ${PROJECT_SOURCE_DIR})
add_custom_command(OUTPUT ${LUMO_SDK_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${sdk} ${LUMO_SDK_PACKAGE}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${sdk}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${sdk}/bin ${sdk}/docs
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:lumo-json> ${sdk}/bin/lumo-json.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${top}/docs/library.md ${top}/docs/lumo-json.md
          ${top}/docs/lumo-json.schema.json ${sdk}/docs/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${top}/examples/guide ${sdk}/examples/guide
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${top}/examples/json ${sdk}/examples/json
  COMMAND ${CMAKE_COMMAND} -E rm ${sdk}/examples/guide/CMakeLists.txt ${sdk}/examples/guide/CheckQuotes.cmake
          ${sdk}/examples/json/CMakeLists.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${sdk}
          ${CMAKE_COMMAND} -E tar cf ${LUMO_SDK_PACKAGE} --format=zip
          bin include lib share docs examples
  DEPENDS lumo_exchange lumo_util lumo_platform lumo-json ${top}/cmake/mingw-w64-x86_64.cmake
          ${top}/docs/library.md ${top}/docs/lumo-json.md ${top}/docs/lumo-json.schema.json
  COMMENT "Packing ${LUMO_SDK_PACKAGE}"
  VERBATIM)
add_custom_target(lumo_sdk_package ALL DEPENDS ${LUMO_SDK_PACKAGE})
