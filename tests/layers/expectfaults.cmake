# Runs the layer check on a tree made to break the rules, and passes only
# when the check fails for the right reason: it must end in failure, report
# every fault line listed in the tree's expected.txt, and report no other
# (its count of faults is the number of those lines). A check that stops on
# a syntax error, or fails on something else, does not pass.
# Run: cmake -DCHECK=<checklayers.cmake> -DROOT=<tree> -P expectfaults.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable IN ITEMS CHECK ROOT)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()
if(NOT EXISTS ${ROOT}/expected.txt)
    message(FATAL_ERROR "${ROOT} has no expected.txt: list the faults the check must report")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(STATUS "The check said:\n${output}")

file(STRINGS ${ROOT}/expected.txt expected)
list(LENGTH expected count)
if(count EQUAL 0)
    message(FATAL_ERROR "${ROOT}/expected.txt lists no fault")
endif()
if(result EQUAL 0)
    message(FATAL_ERROR "The check passed a tree that breaks the rules")
endif()
set(missing 0)
foreach(line IN LISTS expected)
    string(FIND "\n${output}" "\n${line}\n" found)
    if(found EQUAL -1)
        message(SEND_ERROR "The check did not report: ${line}")
        math(EXPR missing "${missing} + 1")
    endif()
endforeach()
if(NOT output MATCHES "([0-9]+) fault\\(s\\) against the direction of the layers")
    message(FATAL_ERROR "The check failed without counting faults: something else went wrong")
endif()
if(NOT CMAKE_MATCH_1 EQUAL count)
    message(FATAL_ERROR "The check reported ${CMAKE_MATCH_1} fault(s), expected.txt lists ${count}")
endif()
if(missing GREATER 0)
    message(FATAL_ERROR "${missing} expected fault(s) not reported")
endif()
message(STATUS "Caught all ${count} fault(s) and no other")
