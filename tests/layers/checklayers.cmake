# Fails when a source file includes a header of a folder it may not use.
# Folders are layers, and includes run only downward:
#   i18n <- spelling <- store <- lookup <- shell <- windows <- app
# with the translations (i18n) below everything, bridge beside store
# (neither includes the other, and lookup knows nothing of the bridge),
# secrets below lookup and outside store, and the tools and the input
# method using nothing above lookup.
# Run: cmake -DROOT=<source tree> -P checklayers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
    message(FATAL_ERROR "ROOT is not set")
endif()

set(allowed_spelling spelling i18n)
set(allowed_store store i18n spelling)
set(allowed_secrets secrets i18n)
set(allowed_bridge bridge i18n)
set(allowed_lookup lookup i18n store spelling secrets)
set(allowed_shell shell i18n lookup store spelling secrets bridge)
set(allowed_windows windows i18n shell lookup store spelling secrets bridge)
set(allowed_app app i18n windows shell lookup store spelling secrets bridge)
set(allowed_tools tools i18n lookup store spelling secrets)
set(allowed_ime ime i18n lookup store spelling secrets)
set(allowed_packaging packaging)
set(allowed_i18n i18n)
set(layers i18n spelling store secrets bridge lookup shell windows app tools ime packaging)

set(violations 0)
foreach(layer IN LISTS layers)
    file(GLOB_RECURSE sources ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            if(line MATCHES "#[ \t]*include[ \t]*\"([^\"/]+)/")
                set(folder ${CMAKE_MATCH_1})
                # Only the project's own folders are layers; generated UNO
                # headers (com/, rtl/ ...) are not.
                if(folder IN_LIST layers AND NOT folder IN_LIST allowed_${layer})
                    file(RELATIVE_PATH shown ${ROOT} ${source})
                    message(SEND_ERROR "${shown}: ${layer}/ may not include ${folder}/ (${line})")
                    math(EXPR violations "${violations} + 1")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "${violations} include(s) against the direction of the layers")
endif()
message(STATUS "includes run one way")
