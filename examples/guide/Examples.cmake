# The library guide's examples: each NAME.cpp is a whole tool that reads its drawing as the host
# hands it over and must answer exactly NAME.answer.txt. Included by this folder's tests and by the
# consumer test, which builds them against the installed package.
set(guide_examples_dir ${CMAKE_CURRENT_LIST_DIR})
set(guide_examples mark_layer draw replay japanese_layer move_texts layer_report delete_layer
  rename_layers)
# The drawing an example reads, where it is not drawing.txt.
set(guide_drawing_japanese_layer japanese_layer.drawing.txt)
set(guide_drawing_move_texts layers.txt)
set(guide_drawing_layer_report layers.txt)
set(guide_drawing_delete_layer layers.txt)
set(guide_drawing_rename_layers rename_layers.drawing.txt)

# add_guide_example(NAME TARGET TEST): builds NAME.cpp as TARGET on Lumo::exchange, and adds TEST,
# which runs it in a folder of its own beside its drawing (under CMAKE_CROSSCOMPILING_EMULATOR for
# Windows) and compares the answer it leaves.
function(add_guide_example name target test)
  add_executable(${target} ${guide_examples_dir}/${name}.cpp)
  target_link_libraries(${target} PRIVATE Lumo::exchange)
  set(drawing drawing.txt)
  if(DEFINED guide_drawing_${name})
    set(drawing ${guide_drawing_${name}})
  endif()
  add_test(NAME ${test}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${target}>
            "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DDRAWING=${guide_examples_dir}/${drawing}
            -DEXPECTED=${guide_examples_dir}/${name}.answer.txt
            -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/run-${name}
            -P ${guide_examples_dir}/RunExample.cmake)
  # The answers hold ASCII only, or are in code page 932 that their tool names: in an ASCII code
  # page, or in Wine's code page 932, they are written without a byte-order mark.
  set_tests_properties(${test} PROPERTIES ENVIRONMENT LC_ALL=C)
endfunction()
