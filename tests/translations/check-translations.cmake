# Each translation holds every text of the sources, nothing else, and none
# of its entries is unfinished. Run on copies: the repository's files stay
# as they are.
#   -DLUPDATE= -DLRELEASE= -DSOURCES_LIST= -DWORK= -DTS_FILES=a.ts;b.ts
file(MAKE_DIRECTORY ${WORK})
foreach(ts IN LISTS TS_FILES)
    get_filename_component(name ${ts} NAME)
    configure_file(${ts} ${WORK}/${name} COPYONLY)
    execute_process(COMMAND ${LUPDATE} -no-obsolete -locations none @${SOURCES_LIST} -ts ${WORK}/${name}
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${name}: lupdate failed:\n${out}${err}")
    endif()
    if(NOT out MATCHES "\\(0 new and" OR out MATCHES "obsolete")
        message(FATAL_ERROR "${name} is not up to date with the sources; run the update_translations target and translate:\n${out}")
    endif()
    execute_process(COMMAND ${LRELEASE} ${WORK}/${name} -qm ${WORK}/${name}.qm
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT out MATCHES "\\([0-9]+ finished and 0 unfinished\\)" OR out MATCHES "untranslated")
        message(FATAL_ERROR "${name} has unfinished entries:\n${out}${err}")
    endif()
    message(STATUS "${name}: ${out}")
endforeach()
