# The rows of scripts/layers.txt, in the caller's scope: `_uses_<folder>` the row of each folder
# listed, `_listed_<folder>` TRUE for it, `_all` those folders, `_default` the "*" row.
macro(sarvel_read_rows)
  file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/layers.txt _rows REGEX "^[^#]*:")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/layers.txt)
  set(_all "")
  set(_default "")
  foreach(_row IN LISTS _rows)
    string(REGEX REPLACE "#.*" "" _row "${_row}")
    string(REGEX MATCH "^([^:]*):(.*)$" _m "${_row}")
    string(STRIP "${CMAKE_MATCH_1}" _f)
    string(STRIP "${CMAKE_MATCH_2}" _l)
    separate_arguments(_l UNIX_COMMAND "${_l}")
    if(_f STREQUAL "*")
      set(_default ${_l})
    else()
      set(_uses_${_f} ${_l})
      set(_listed_${_f} TRUE)
      list(APPEND _all ${_f})
    endif()
  endforeach()
endmacro()

# The folders a folder of src/ may use, from scripts/layers.txt, with the folders those may use in
# turn (a header of a lower folder includes its own lower folders), less the folders its own row (the
# "*" row for a folder not listed) names with a "-", in the variable `out`; in `hidden` (when given) the folders with a row of their
# own or named with a "-" that it does not reach.
function(sarvel_folder_uses folder out)
  set(_hidden_out "${ARGV2}")
  sarvel_read_rows()
  set(_todo ${folder})
  set(_seen "")
  while(_todo)
    list(POP_FRONT _todo _f)
    if(_f IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_f})
    if(_listed_${_f})
      set(_next ${_uses_${_f}})
    else()
      set(_next ${_default})
    endif()
    list(FILTER _next EXCLUDE REGEX "^-")
    list(APPEND _todo ${_next})
  endwhile()
  if(_listed_${folder})
    set(_own ${_uses_${folder}})
  else()
    set(_own ${_default})
  endif()
  foreach(_x IN LISTS _own)
    if(_x MATCHES "^-(.*)$")
      list(REMOVE_ITEM _seen ${CMAKE_MATCH_1})
      list(APPEND _all ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${_seen} PARENT_SCOPE)
  if(_hidden_out)
    list(REMOVE_ITEM _all ${_seen})
    list(REMOVE_DUPLICATES _all)
    set(${_hidden_out} ${_all} PARENT_SCOPE)
  endif()
endfunction()

# Links src/`f` into the include tree `tree`, file by file: each folder a real folder of the tree,
# each file a link to its source, so that a path climbing back with ".." stays in the tree (a
# linked folder's ".." would be the source's own parent, and every folder of src/ beside it).
# The folders `hidden` are left out.
function(sarvel_link_folder tree f hidden)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${f})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${f} ${tree}/${f} SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY ${tree}/${f})
  # A file added to the folder later is linked at the next configure, which its addition starts.
  file(GLOB _entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
       ${CMAKE_SOURCE_DIR}/src/${f}/*)
  foreach(_e IN LISTS _entries)
    if(NOT _e IN_LIST hidden)
      sarvel_link_folder(${tree} ${_e} "${hidden}")
    endif()
  endforeach()
endfunction()

# The include path of library `name` (folder `folder` of src/): a tree under the build folder
# holding links to its own folder and to the folders it may use, so that an include of any other
# folder does not compile. Includes stay rooted as in src/ ("shared/servizi/Formato.h").
function(sarvel_include_tree name folder)
  set(_tree ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${_tree})
  sarvel_folder_uses(${folder} _folders _hidden)
  foreach(_f IN LISTS _folders)
    # A folder inside another one linked (tables/dati in tables) comes with it, unless it is one
    # the library does not reach (model/dati in a window's tree): that one stays out.
    set(_inside FALSE)
    foreach(_g IN LISTS _folders)
      string(FIND "${_f}" "${_g}/" _at)
      if(_at EQUAL 0)
        set(_inside TRUE)
      endif()
    endforeach()
    if(_inside)
      continue()
    endif()
    sarvel_link_folder(${_tree} ${_f} "${_hidden}")
  endforeach()
  target_include_directories(${name} PRIVATE ${_tree})
endfunction()

# The folders the row of `folder` in scripts/layers.txt names as used directly (the "*" row for a
# folder not listed), without those named with a "-", in the variable `out`.
function(sarvel_folder_row folder out)
  sarvel_read_rows()
  if(_listed_${folder})
    set(_own ${_uses_${folder}})
  else()
    set(_own ${_default})
  endif()
  list(FILTER _own EXCLUDE REGEX "^-")
  set(${out} ${_own} PARENT_SCOPE)
endfunction()

# A folder of src/ becomes one static library of every .cpp in it, linked with the libraries of
# the folders its row of scripts/layers.txt names (the one list of what it uses: a folder inside
# its own, model/dati in model, is its own code) and with the outside libraries given after `dir`.
function(sarvel_library name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(NOT _src)
    set(_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  list(APPEND _src ${_hdr})
  add_library(${name} STATIC ${_src})
  string(REGEX REPLACE "^src/" "" _folder "${dir}")
  sarvel_include_tree(${name} ${_folder})
  target_compile_definitions(${name} PUBLIC SARVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  sarvel_folder_row(${_folder} _row)
  set(_libs "")
  foreach(_f IN LISTS _row)
    string(FIND "${_f}/" "${_folder}/" _inside)
    string(REPLACE "/" "_" _lib "${_f}")
    if(TARGET ${_lib})
      list(APPEND _libs ${_lib})
    elseif(_inside EQUAL 0 OR "${_folder}/" MATCHES "^${_f}/")
      continue()
    else()
      message(FATAL_ERROR "${dir}: scripts/layers.txt names ${_f}, which is no library defined before it")
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${_libs} ${ARGN})
endfunction()

# A test executable `target` takes the test support's precompiled header (SARVEL_PCH), made once;
# its moc file (empty: no test declares a Q_OBJECT) takes none, loading it would cost more than
# compiling the file.
function(sarvel_test_pch target)
  if(SARVEL_PCH)
    target_precompile_headers(${target} REUSE_FROM testsupport)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# tests/<name>/*.cpp (or the folder given after the name) become the test executable test_<name>,
# linked with library <name> and the shared test support of tests/support.
function(sarvel_tests name)
  set(_dir tests/${name})
  if(ARGC GREATER 1)
    set(_dir ${ARGV1})
  endif()
  if(SARVEL_TEST_FOLDERS AND NOT name IN_LIST SARVEL_TEST_FOLDERS)
    return()
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${_dir}/*.cpp ${CMAKE_SOURCE_DIR}/${_dir}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE ${name} testsupport GTest::gtest Qt6::Test)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(SARVEL_UNITY)
    # A fixture in an unnamed namespace is fine in its own file; in a unity batch the file is an
    # included one, which is what this warning is about (the TEST_F class derives from it).
    target_compile_options(test_${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # Tests start the company tool: it is built before them, so none can skip for want of it.
  add_dependencies(test_${name} sarvel_newcompany)
  sarvel_test_pch(test_${name})
  # Qt's logging rules emptied: a rule of the caller's that hid a warning would blind the cases
  # that read one.
  set(_env
    "QT_QPA_PLATFORM=offscreen"
    "QT_LOGGING_RULES="
    "LC_ALL=C.UTF-8"
    "SARVEL_TEST_BIN=${CMAKE_BINARY_DIR}"
    "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data"
    "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config")
  if(SARVEL_TEST_TMPDIR)
    list(APPEND _env "TMPDIR=${SARVEL_TEST_TMPDIR}")
  endif()
  # The picture cases (a suite or case name with "Picture", "Screenshot", "Immagin" or "Fotografi":
  # tests/support/main.cpp) are slow: they run as tests of their own, labelled "pictures" and
  # "slow", which a local run may leave out (ctest -LE slow).
  set(_immagini "*Picture*:*Screenshot*:*Immagin*:*Fotografi*")
  set(_con_immagini FALSE)
  foreach(_file ${_src})
    file(STRINGS ${_file} _casi REGEX "^TEST(_F|_P)?\\(.*(Picture|Screenshot|Immagin|Fotografi)")
    if(_casi)
      set(_con_immagini TRUE)
    endif()
  endforeach()
  if(SARVEL_TESTS_PER_EXECUTABLE)
    # One test per executable, its cases in a random order in one process (GoogleTest prints the
    # seed: --gtest_random_seed=N replays the order).
    # Through tests/scripts/to_the_end.sh: a program that leaves before its last case fails.
    set(_args --gtest_color=no --gtest_shuffle)
    set(_run bash ${CMAKE_SOURCE_DIR}/tests/scripts/to_the_end.sh $<TARGET_FILE:test_${name}>)
    if(_con_immagini)
      add_test(NAME ${name} COMMAND ${_run} ${_args} --immagini=senza)
      add_test(NAME ${name}_pictures COMMAND ${_run} ${_args} --immagini=sole)
      set_tests_properties(${name}_pictures PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 900 LABELS "pictures;slow")
    else()
      add_test(NAME ${name} COMMAND ${_run} ${_args})
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 900)
  else()
    # One CTest test per case, named Suite.Case, each in its own process. The discovered tests get
    # their properties from a file read after the discovery: a list value (the environment, the
    # labels) handed to gtest_discover_tests would reach them split into words.
    gtest_discover_tests(test_${name}
      EXTRA_ARGS --gtest_color=no
      TEST_FILTER "-${_immagini}"
      TEST_LIST test_${name}_casi
      NO_PRETTY_VALUES
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60)
    set(_proprieta "set_tests_properties(\${test_${name}_casi} PROPERTIES ENVIRONMENT \"${_env}\" TIMEOUT 600)\n")
    if(_con_immagini)
      gtest_discover_tests(test_${name}
        EXTRA_ARGS --gtest_color=no
        TEST_FILTER "${_immagini}"
        TEST_LIST test_${name}_immagini
        NO_PRETTY_VALUES
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
      string(APPEND _proprieta "if(test_${name}_immagini)\n  set_tests_properties(\${test_${name}_immagini} PROPERTIES "
        "ENVIRONMENT \"${_env}\" TIMEOUT 600 LABELS \"pictures;slow\")\nendif()\n")
    endif()
    file(WRITE ${CMAKE_BINARY_DIR}/test_${name}_proprieta.cmake "${_proprieta}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/test_${name}_proprieta.cmake)
  endif()
endfunction()
