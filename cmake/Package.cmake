# The release package, dist/lumo-<version>-windows-x64.zip in the build folder: lumo.exe, the
# Japanese user's guide (as plain text, without the marks of its Markdown source) and the
# license, both as text files that Notepad shows correctly, and nothing else. scripts/package.sh copies it to build/dist/.
set(LUMO_PACKAGE ${CMAKE_BINARY_DIR}/dist/lumo-${PROJECT_VERSION}-windows-x64.zip)
set(stage ${CMAKE_BINARY_DIR}/dist/stage)
add_custom_command(OUTPUT ${LUMO_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${LUMO_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:lumo> ${stage}/lumo.exe
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/docs/guide-ja.md
          -DOUT=${stage}/guide-ja.txt -P ${PROJECT_SOURCE_DIR}/cmake/GuideText.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${stage}/guide-ja.txt -DOUT=${stage}/lumo-guide-ja.txt -DBOM=ON
          -P ${PROJECT_SOURCE_DIR}/cmake/NotepadText.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE -DOUT=${stage}/LICENSE.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/NotepadText.cmake
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
          ${CMAKE_COMMAND} -E tar cf ${LUMO_PACKAGE} --format=zip lumo.exe lumo-guide-ja.txt LICENSE.txt
  DEPENDS lumo ${PROJECT_SOURCE_DIR}/docs/guide-ja.md ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/cmake/GuideText.cmake ${PROJECT_SOURCE_DIR}/cmake/NotepadText.cmake
  COMMENT "Packing ${LUMO_PACKAGE}"
  VERBATIM)
add_custom_target(lumo_package ALL DEPENDS ${LUMO_PACKAGE})
