# How CTest runs a GoogleTest program's tests.
#
# ORV_TEST_SHARDS=0 (the default): each test is a CTest entry of its own, so that `ctest -R` runs a
# single test. N > 0: each program is N entries <prefix><program>.shard<i>of<N>, each running the
# program once with GoogleTest's own sharding (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), which runs
# every test in exactly one shard. A process start costs little in a plain build but a great deal
# under the sanitizers (their start-up, loading GTK, libcups and libgs, the leak check at exit), so
# the test phases of CI run sharded.
set(ORV_TEST_SHARDS 0 CACHE STRING "CTest entries per GoogleTest program (0: one entry per test)")

# Seconds on two cores, in the slower of the plain and the sanitizer build, that a program's tests
# take together; programs not named take less than a minute. In shard mode these programs get
# twice the shards (so that a long test holds up fewer others) and their shards a cost that starts
# them first, the long tests of tests/TestCosts.cmake among them.
# clang-format off
set(orv_test_program_costs
  filter_tests              200
  printer_setup_gui_tests   150
)
# clang-format on

# orv_add_gtest_program(<program> [TEST_PREFIX <prefix>] TIMEOUT <seconds per test>
#                       [FIXTURES_REQUIRED <fixtures>] [ENVIRONMENT <VAR=value>...]):
# registers the tests of <program> with CTest, test by test or in shards (ORV_TEST_SHARDS). A
# shard's name is <prefix><program>.shard<i>of<N>, where <prefix> is TEST_PREFIX less a trailing
# "<program>." (so "gui.x_tests." gives "gui.x_tests.shard0of2").
function(orv_add_gtest_program program)
  cmake_parse_arguments(ARG "" "TEST_PREFIX;TIMEOUT;FIXTURES_REQUIRED" "ENVIRONMENT" ${ARGN})
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_FIXTURES_REQUIRED)
    list(APPEND properties FIXTURES_REQUIRED ${ARG_FIXTURES_REQUIRED})
  endif()
  if(ORV_TEST_SHARDS LESS_EQUAL 0)
    if(ARG_ENVIRONMENT)
      list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${ARG_TEST_PREFIX}" PROPERTIES ${properties})
    return()
  endif()

  set(shards ${ORV_TEST_SHARDS})
  set(cost 0)
  list(FIND orv_test_program_costs ${program} at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET orv_test_program_costs ${at} program_cost)
    math(EXPR shards "${ORV_TEST_SHARDS} * 2")
    math(EXPR cost "${program_cost} / ${shards}")
  endif()
  # A shard holds its share of the tests: the per-test limit for the longest test, plus five times
  # the share's expected time (the GUI programs' watchdog still stops a hung test).
  math(EXPR timeout "${ARG_TIMEOUT} + 5 * ${cost} + 60")
  string(REGEX REPLACE "${program}\\.$" "" prefix "${ARG_TEST_PREFIX}")
  math(EXPR last "${shards} - 1")
  foreach(index RANGE 0 ${last})
    set(name "${prefix}${program}.shard${index}of${shards}")
    set(environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index} ${ARG_ENVIRONMENT})
    # A shard that holds no test (a program built without tests, or fewer tests than shards) runs
    # none and passes, as a skipped test does.
    add_test(NAME ${name} COMMAND ${program})
    set_tests_properties(${name} PROPERTIES ${properties} TIMEOUT ${timeout} COST ${cost}
      ENVIRONMENT "${environment}")
  endforeach()
endfunction()
