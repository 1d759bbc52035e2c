# corvane_program(NAME ROOT r MAIN lib... FRAMEWORK lib... [BUILTINS] [BINDINGS]
#                 DIRS d1 ... LIBS t1 ...)
# What the test and the benchmark programs share: one program collecting
# every .cpp of the folders DIRS under ROOT, linking LIBS, the shared test
# headers and its FRAMEWORK. With BUILTINS its main (main/BuiltinsMain.cpp
# of the calling folder) installs the language's builtins first; with
# BINDINGS (main/BindingsMain.cpp) the engine's builtins too, as the
# programs' mains do; without either it links the framework's own MAIN.
# No program when the folders hold no file.
function(corvane_program name)
  cmake_parse_arguments(P "BUILTINS;BINDINGS" "ROOT" "MAIN;FRAMEWORK;DIRS;LIBS" ${ARGN})
  set(srcs)
  foreach(dir ${P_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${P_ROOT}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  if(P_BINDINGS)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main/BindingsMain.cpp)
    target_link_libraries(${name} PRIVATE ${P_LIBS} corvane_bindings corvane_testsupport ${P_FRAMEWORK})
  elseif(P_BUILTINS)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main/BuiltinsMain.cpp)
    target_link_libraries(${name} PRIVATE ${P_LIBS} corvane_quipbuiltins corvane_testsupport ${P_FRAMEWORK})
  else()
    target_link_libraries(${name} PRIVATE ${P_LIBS} corvane_testsupport ${P_FRAMEWORK} ${P_MAIN})
  endif()
endfunction()
