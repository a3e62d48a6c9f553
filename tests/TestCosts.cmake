# The tests that GoogleTest discovery registers and that take longest, with their cost: about their
# seconds on two cores in the slower of the plain and the sanitizer build (the entries CMake adds
# itself have theirs beside them). CTest starts the costliest first, so that on few cores the run
# does not end on one long test started last. A fresh build tree has no timings of earlier runs
# (Testing/Temporary/CTestCostData.txt) to order by; once it has, CTest takes those instead.
# Included into the CTestTestfile of each directory whose tests discovery registers (CMake's
# TEST_INCLUDE_FILES, read after discovery's own); a name a directory or build lacks is passed over.
set(orv_test_costs
  PrintedPlanes.DecodedPlanesEqualGhostscriptsRenderingScreenedByTheReference                   70
  ResolutionChoices.EveryChoicePrintsTheSquareAtItsTrueSizeUprightWhereGhostscriptPutsIt       40
  Copies.PrinterIsAskedForTheCopiesTheStreamDoesNotHold                                         16
  PagePassProducers.LayoutsGiveTheirSheetsAndEveryPageLeavesInk                                 15
  gui.printer_setup_gui_tests.WaitingWindow.AHungSchedulerGetsTheWindowDrawnAtOnceAndAMessageWithinTheLimit 13
  LayoutThroughTheFilter.PosterTwoByTwoPrintsEightTilesInkedOnTheBottomLeftOnes                 11
  LayoutThroughTheFilter.DriverCopiesAndTheDuplexBlankPageGiveTheirSheets                       11
  CompressMatchesT85.SameBytesAsJbigKitForEveryOptionAndStripeHeight                            10
  PreviewLut.EveryPixelIsABarycentricCombinationOfFourNodes                                     10
  BindingMargin.FrontAndBackSidesMoveAwayFromTheirBindingEdgeWholly                             10
)
list(LENGTH orv_test_costs orv_test_cost_count)
math(EXPR orv_test_cost_last "${orv_test_cost_count} - 1")
foreach(orv_test_cost_at RANGE 0 ${orv_test_cost_last} 2)
  math(EXPR orv_test_cost_value_at "${orv_test_cost_at} + 1")
  list(GET orv_test_costs ${orv_test_cost_at} orv_test_cost_name)
  list(GET orv_test_costs ${orv_test_cost_value_at} orv_test_cost_value)
  set_tests_properties(${orv_test_cost_name} PROPERTIES COST ${orv_test_cost_value})
endforeach()
