# Runs one example tool as the host would: the tool in a folder of its own with the drawing as
# JWC_TEMP.TXT beside it; then compares what it left there with the expected answer.
#   cmake -DTOOL=exe [-DEMULATOR=command] -DDRAWING=file -DEXPECTED=file -DFOLDER=dir
#         -P RunExample.cmake
# EMULATOR runs a Windows tool (under Wine).
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${TOOL} DESTINATION ${FOLDER})
get_filename_component(tool_name ${TOOL} NAME)
configure_file(${DRAWING} ${FOLDER}/JWC_TEMP.TXT COPYONLY)

execute_process(COMMAND ${EMULATOR} ${FOLDER}/${tool_name} WORKING_DIRECTORY /
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${tool_name} ended with ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FOLDER}/JWC_TEMP.TXT ${EXPECTED}
  RESULT_VARIABLE differs)
if(differs)
  file(READ ${FOLDER}/JWC_TEMP.TXT answer)
  message(FATAL_ERROR "${tool_name} answered, unlike ${EXPECTED}:\n${answer}")
endif()
