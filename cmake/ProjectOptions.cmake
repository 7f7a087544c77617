# Compiler flags shared by every target, and the helpers that declare the
# project's libraries so that the layering rules are enforced by the build.

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
add_compile_definitions(QT_NO_KEYWORDS _GLIBCXX_ASSERTIONS)
if(TARVOLAQB_WERROR)
  add_compile_options(-Werror)
endif()
if(TARVOLAQB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A core library: Qt Core, Sql and Network only. The poisoned include folder
# comes first on the search path, so any QtWidgets header a core file pulls in
# stops the build with a clear error.
set(TARVOLAQB_NO_WIDGETS_DIR ${CMAKE_CURRENT_LIST_DIR}/no-widgets)
function(tarvolaqb_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} BEFORE PRIVATE ${TARVOLAQB_NO_WIDGETS_DIR})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# A face library or program: may use QtWidgets.
function(tarvolaqb_ui_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Widgets)
endfunction()

# A GoogleTest executable registered with ctest; tests run from the build folder.
# FIXTURES names a ctest fixture whose setup must run first.
function(tarvolaqb_add_test name)
  cmake_parse_arguments(T "" "FIXTURES" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  target_compile_definitions(${name} PRIVATE
    TARVOLAQB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TARVOLAQB_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(fixtures)
  if(T_FIXTURES)
    set(fixtures FIXTURES_REQUIRED ${T_FIXTURES})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${fixtures})
endfunction()
