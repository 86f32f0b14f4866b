# Runs at install time. A fresh folder gets the database that the build made; an existing
# database is kept, and the builder rebuilds its formulas from the installed sources while
# carrying its favourites and search history over.
set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(database "${dir}/tcm.sqlite")

if(NOT EXISTS "${database}")
    if(NOT EXISTS "${LUMORA_BUILT_DATABASE}")
        message(FATAL_ERROR "${LUMORA_BUILT_DATABASE} is missing: build the project before installing it")
    endif()
    message(STATUS "Installing: ${database}")
    file(COPY "${LUMORA_BUILT_DATABASE}" DESTINATION "${dir}"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    return()
endif()

message(STATUS "Keeping: ${database} (favourites and search history); updating its formulas")
execute_process(
    COMMAND "${dir}/lumora-db" build --sources "${dir}/formulas" --out "${database}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR
        "The formulas of ${database} could not be updated (lumora-db: ${result}); the file "
        "is unchanged. Close Lumora if it is running and install again, or move the file "
        "away to start from the bundled database.")
endif()
