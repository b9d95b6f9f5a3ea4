# Fails when code uses a folder it may not use. The folders are layers, and
# code reaches only downward:
#   i18n <- spelling <- store <- lookup <- shell <- windows <- app
# with the translations (i18n) below everything, the bridge beside the store
# (neither uses the other, and lookup knows nothing of the bridge), secrets
# below lookup and outside the store, the tools and the input method using
# nothing above lookup, and packaging on its own. The allowed_<folder> lists
# below are the rule.
#
# What is checked, under ROOT:
#  - Every #include, quoted or angled, in .h .hpp .inl .cpp .cc .cxx files.
#    A quoted name is looked for beside the including file first, as the
#    compiler does, and one that starts with ./ or ../ is always resolved
#    against that file's folder; anything else is taken from ROOT, the
#    include directory the project uses. Names that end up in no project
#    folder (Qt, the system, generated UNO headers such as com/ or rtl/)
#    are not checked.
#  - Every target_link_libraries() in the CMakeLists.txt files, also when it
#    links the ${ARGN} of a function or macro of the same file: then the
#    calls of that function are checked. A library belongs to the folder
#    whose CMakeLists.txt has its add_library(); other names (Qt6::Core ...)
#    are not checked.
#
# Tests and benchmarks:
#  - tests/X/ may use what X/ may use, plus the test support (tests/common/,
#    tests/support/) and tests/X/ itself. A test folder not named after a
#    source folder follows the source folder given in the follows_ table,
#    and so does one that tests X/ as part of a higher layer.
#  - tests/common/ and tests/support/ follow a source folder of the table
#    too, and use no other test folder.
#  - bench/X/ is the same as tests/X/, and may also use the helpers
#    directly in bench/. Those helpers, and files directly in tests/, use
#    nothing but their own folder.
#  - tests/layers/ holds trees made to break these rules (and one that keeps
#    them) for testing this check; they are not scanned as part of ROOT.
#
# Each fault is one line:
#   <file>: includes <header> from <folder>/, which <folder>/ may not use
#   <file>: links <library> from <folder>/, which <folder>/ may not use
# and the check ends with "<n> fault(s) against the direction of the layers".
#
# Run: cmake -DROOT=<source tree> -P checklayers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
    message(FATAL_ERROR "ROOT is not set")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# What each source folder may use, itself included.
set(allowed_i18n i18n)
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
set(layers i18n spelling store secrets bridge lookup shell windows app tools ime packaging)

# Test and benchmark folders that are not named after a source folder, and
# the source folder whose rule they follow.
set(follows_tests/common shell)     # the test dictionary, windows shown for tests
set(follows_tests/support bridge)   # the office fixture, private displays
set(follows_tests/editor windows)   # the dictionary editor and its window
set(follows_tests/fuzz tools)       # the readers of outside text
set(follows_tests/l10n app)         # the whole program in another language
set(follows_tests/strokes windows)  # the radical and strokes windows
set(follows_tests/toolbar app)      # the toolbar in the program's window set
set(follows_tests/sharing shell)    # the program's session and editor beside the input method and the tools
set(follows_bench/import tools)
set(follows_bench/panel windows)
set(follows_bench/password shell)
set(follows_bench/ranking lookup)
# Test and benchmark folders named after a source folder that test it as part
# of a higher layer, and follow that layer's rule instead.
set(follows_tests/packaging tools)  # the installed layout, read through store and secrets
set(follows_tests/windows app)      # real windows through the program's own wiring (windowset.h)
set(follows_bench/windows app)      # real windows timed through the program's own wiring

set(test_support tests/common tests/support)

set(extensions h hpp inl cpp cc cxx)
set(scanned ${layers} tests bench)
set(faults 0)

# The project folder a path under ROOT belongs to: a source folder, or
# tests/X, bench/X, or tests and bench for the files directly in them; empty
# for anything else.
function(folder_of relative out)
    string(REPLACE "/" ";" parts "${relative}")
    list(LENGTH parts count)
    list(GET parts 0 first)
    set(folder "")
    if(first IN_LIST layers)
        set(folder ${first})
    elseif(first STREQUAL "tests" OR first STREQUAL "bench")
        set(folder ${first})
        if(count GREATER 2)
            list(GET parts 1 second)
            set(folder ${first}/${second})
        endif()
    endif()
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# What a project folder may use (in <out>), and how the rule is shown
# (in <out>_shown): "tests/lookup/ (as lookup/)". NOTFOUND when a test or
# benchmark folder has no rule.
function(uses_of folder out)
    set(shown "${folder}/")
    if(folder IN_LIST layers)
        set(uses ${allowed_${folder}})
    elseif(folder STREQUAL "tests" OR folder STREQUAL "bench")
        set(uses ${folder})
    else()
        string(REGEX MATCH "^(tests|bench)/(.*)$" unused "${folder}")
        set(area ${CMAKE_MATCH_1})
        set(name ${CMAKE_MATCH_2})
        if(DEFINED follows_${folder})
            set(follows ${follows_${folder}})
        elseif(name IN_LIST layers)
            set(follows ${name})
        else()
            set(${out} NOTFOUND PARENT_SCOPE)
            set(${out}_shown "${shown}" PARENT_SCOPE)
            return()
        endif()
        set(uses ${allowed_${follows}} ${folder})
        if(NOT folder IN_LIST test_support)
            list(APPEND uses ${test_support})
        endif()
        if(area STREQUAL "bench")
            list(APPEND uses bench)
        endif()
        set(shown "${folder}/ (as ${follows}/)")
    endif()
    set(${out} ${uses} PARENT_SCOPE)
    set(${out}_shown "${shown}" PARENT_SCOPE)
endfunction()

# Reports that <file> (relative to ROOT) uses <what>, which is in the
# project folder <used>, when the file's folder may not use it. <how> is
# "includes" or "links"; <extra> is added to the message when not empty.
set(without_rule "")
function(check file how what used extra)
    if(used STREQUAL "")
        return()
    endif()
    folder_of("${file}" user)
    uses_of("${user}" uses)
    if(NOT uses)
        # One fault per test folder without a rule, not one per use.
        if(NOT user IN_LIST without_rule)
            set(without_rule ${without_rule} ${user} PARENT_SCOPE)
            message(NOTICE "${file}: ${user}/ has no rule: name the source folder "
                "it follows in a follows_${user} line of tests/layers/checklayers.cmake")
            math(EXPR faults "${faults} + 1")
            set(faults ${faults} PARENT_SCOPE)
        endif()
        return()
    endif()
    if(NOT used IN_LIST uses)
        message(NOTICE "${file}: ${how} ${what} from ${used}/, which ${uses_shown} may not use${extra}")
        math(EXPR faults "${faults} + 1")
        set(faults ${faults} PARENT_SCOPE)
    endif()
endfunction()

# The files to read: every source and CMakeLists.txt of the scanned folders,
# but not the test trees of this check.
set(sources "")
set(lists "")
foreach(folder IN LISTS scanned)
    set(patterns "")
    foreach(extension IN LISTS extensions)
        list(APPEND patterns ${ROOT}/${folder}/*.${extension})
    endforeach()
    file(GLOB_RECURSE found ${patterns})
    list(APPEND sources ${found})
    file(GLOB_RECURSE found ${ROOT}/${folder}/CMakeLists.txt)
    list(APPEND lists ${found})
endforeach()
foreach(kind IN ITEMS sources lists)
    set(kept "")
    foreach(path IN LISTS ${kind})
        file(RELATIVE_PATH relative ${ROOT} ${path})
        if(NOT relative MATCHES "^tests/layers/")
            list(APPEND kept ${path})
        endif()
    endforeach()
    set(${kind} ${kept})
endforeach()

# Includes.
foreach(source IN LISTS sources)
    file(RELATIVE_PATH file ${ROOT} ${source})
    get_filename_component(here ${source} DIRECTORY)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        if(NOT line MATCHES "#[ \t]*include[ \t]*(<([^>]*)>|\"([^\"]*)\")")
            continue()
        endif()
        set(written ${CMAKE_MATCH_1})
        set(angled "${CMAKE_MATCH_2}")
        set(name "${CMAKE_MATCH_3}")
        if(written MATCHES "^\"")
            if(name MATCHES "^\\.\\.?/" OR EXISTS ${here}/${name})
                set(header ${here}/${name})
            else()
                set(header ${ROOT}/${name})
            endif()
        else()
            set(header ${ROOT}/${angled})
        endif()
        cmake_path(NORMAL_PATH header)
        cmake_path(IS_PREFIX ROOT "${header}" NORMALIZE inside)
        if(NOT inside)
            continue()
        endif()
        file(RELATIVE_PATH header ${ROOT} ${header})
        folder_of("${header}" used)
        set(extra "")
        if(NOT written STREQUAL "\"${header}\"")
            set(extra " (#include ${written})")
        endif()
        check("${file}" includes "${header}" "${used}" "${extra}")
    endforeach()
endforeach()

# Links. First, which folder each library belongs to.
foreach(list_file IN LISTS lists)
    file(READ ${list_file} text)
    string(REGEX MATCHALL "add_library[ \t\r\n]*\\([ \t\r\n]*[A-Za-z0-9_.+-]+" added "${text}")
    file(RELATIVE_PATH file ${ROOT} ${list_file})
    folder_of("${file}" folder)
    foreach(one IN LISTS added)
        string(REGEX REPLACE "^add_library[ \t\r\n]*\\([ \t\r\n]*" "" library "${one}")
        if(NOT DEFINED library_${library})
            set(library_${library} ${folder})
        endif()
    endforeach()
endforeach()

# The project libraries named in <arguments>, but for the first argument
# (the target that links them), including those inside generator
# expressions ($<LINK_ONLY:pelinart_store>).
function(libraries_in arguments out)
    string(STRIP "${arguments}" arguments)
    string(REGEX REPLACE "^[^ \t\r\n]+" "" arguments "${arguments}")
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+" names "${arguments}")
    set(libraries "")
    foreach(name IN LISTS names)
        if(DEFINED library_${name})
            list(APPEND libraries ${name})
        endif()
    endforeach()
    set(${out} ${libraries} PARENT_SCOPE)
endfunction()

foreach(list_file IN LISTS lists)
    file(RELATIVE_PATH file ${ROOT} ${list_file})
    file(READ ${list_file} text)
    # Comments and list separators out, so that a command is one string.
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    string(REGEX REPLACE "[][;]" " " text "${text}")

    # Functions and macros that link what their callers pass them.
    set(forwarding "")
    set(rest "${text}")
    while(rest MATCHES "(^|[^A-Za-z0-9_])(function|macro)[ \t\r\n]*\\([ \t\r\n]*([A-Za-z0-9_]+)")
        set(name ${CMAKE_MATCH_3})
        set(kind ${CMAKE_MATCH_2})
        string(FIND "${rest}" "${CMAKE_MATCH_0}" start)
        string(SUBSTRING "${rest}" ${start} -1 rest)
        string(FIND "${rest}" "end${kind}" end)
        if(end EQUAL -1)
            break()
        endif()
        string(SUBSTRING "${rest}" 0 ${end} body)
        string(LENGTH "end${kind}" length)
        math(EXPR end "${end} + ${length}")
        string(SUBSTRING "${rest}" ${end} -1 rest)
        if(body MATCHES "target_link_libraries[ \t\r\n]*\\([^)]*\\\${ARG(N|V)")
            list(APPEND forwarding ${name})
        endif()
    endwhile()

    set(commands target_link_libraries ${forwarding})
    foreach(command IN LISTS commands)
        string(REGEX MATCHALL "(^|[^A-Za-z0-9_])${command}[ \t\r\n]*\\([^)]*\\)" calls "${text}")
        foreach(call IN LISTS calls)
            string(REGEX REPLACE "^[^(]*\\(" "" arguments "${call}")
            string(REGEX REPLACE "\\)$" "" arguments "${arguments}")
            libraries_in("${arguments}" libraries)
            # Which call it is: "(target_link_libraries(test_panel ...))".
            string(REGEX MATCH "[^ \t\r\n]+" target "${arguments}")
            foreach(library IN LISTS libraries)
                check("${file}" links ${library} "${library_${library}}"
                      " (${command}(${target} ...))")
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(faults GREATER 0)
    message(FATAL_ERROR "${faults} fault(s) against the direction of the layers")
endif()
message(STATUS "includes and links run one way")
