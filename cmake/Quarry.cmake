# One library per folder: every .cpp below DIR except *_test.cpp is a source,
# every *_test.cpp goes into the folder's test program. Headers sit beside their
# sources and are included by their path from the repository root
# ("base/Task.h", "game/framework/MainManager.h").
set(QUARRY_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)

# Sanitizer builds: every target, libraries and tests alike, stops at the first
# finding (leaks are reported at exit). Two things g++ does under them are left
# out. Its null-pointer checks imply -fno-delete-null-pointer-checks, under which
# comparing the address of a function or of a constant table with null is no
# constant expression, so compile-time checked tables (enumeration names, the
# manager table) would not build; a null dereference still stops the run, as a
# SEGV that AddressSanitizer reports. And it warns of maybe-uninitialized values
# falsely in instrumented code; the plain build still checks that warning.
if(QUARRY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=null,nonnull-attribute,returns-nonnull-attribute
                      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  list(APPEND QUARRY_WARNINGS -Wno-maybe-uninitialized)
endif()
# Fuzz builds (clang): the libraries carry the fuzzer's coverage and the
# sanitizers; only the fuzz programs link the fuzzer's driver. Warnings are the
# plain build's business, so another compiler's opinions do not stop a run.
# clang 14 cannot emit coroutines with both the fuzzer's coverage and the check
# of calls through function pointers ("cannot represent a difference across
# sections"), so that one check is left out.
if(QUARRY_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(QUARRY_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
endif()

function(quarry_library name)
  cmake_parse_arguments(Q "" "DIR" "DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
  if(NOT Q_DIR)
    set(Q_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${Q_DIR}/*.cpp)
  set(sources)
  set(tests)
  foreach(f IN LISTS all_sources)
    set(skip FALSE)
    foreach(ex IN LISTS Q_EXCLUDE)
      if(f MATCHES "${ex}")
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    if(f MATCHES "_test\\.cpp$")
      list(APPEND tests ${f})
    else()
      list(APPEND sources ${f})
    endif()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${QUARRY_WARNINGS})
    target_link_libraries(${name} PUBLIC ${Q_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${Q_DEPS})
  endif()
  if(QUARRY_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_compile_options(${name}_tests PRIVATE ${QUARRY_WARNINGS})
    target_link_libraries(${name}_tests PRIVATE ${name} ${Q_TEST_DEPS} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QUARRY_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()
