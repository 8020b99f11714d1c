# Runs the Python example as the host would run number_texts.bat: lumo-json in a folder of its
# own with the drawing as JWC_TEMP.TXT beside it, read | number_texts.py 0 1, then write; and
# compares what is left there with the expected answer. The document passes through a file on
# its way to write: Wine's runner gives a program no standard input.
#   cmake -DTOOL=exe [-DEMULATOR=command] -DPYTHON=python3 -DFOLDER=dir -P RunNumberTexts.cmake
# EMULATOR runs a Windows lumo-json (under Wine).
set(here ${CMAKE_CURRENT_LIST_DIR})
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${TOOL} DESTINATION ${FOLDER})
get_filename_component(tool_name ${TOOL} NAME)
configure_file(${here}/drawing.txt ${FOLDER}/JWC_TEMP.TXT COPYONLY)

execute_process(
  COMMAND ${EMULATOR} ${FOLDER}/${tool_name} read
  COMMAND ${PYTHON} ${here}/number_texts.py 0 1
  OUTPUT_FILE ${FOLDER}/drawing.json
  WORKING_DIRECTORY ${FOLDER}
  RESULTS_VARIABLE results)
if(results STREQUAL "0;0")
  execute_process(COMMAND ${EMULATOR} ${FOLDER}/${tool_name} write ${FOLDER}/drawing.json
    WORKING_DIRECTORY ${FOLDER}
    RESULT_VARIABLE written)
  list(APPEND results ${written})
endif()
if(NOT results STREQUAL "0;0;0")
  message(FATAL_ERROR "read, number_texts.py and write ended with ${results}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FOLDER}/JWC_TEMP.TXT
                        ${here}/number_texts.answer.txt
  RESULT_VARIABLE differs)
if(differs)
  file(READ ${FOLDER}/JWC_TEMP.TXT answer)
  message(FATAL_ERROR "the answer differs from number_texts.answer.txt:\n${answer}")
endif()
