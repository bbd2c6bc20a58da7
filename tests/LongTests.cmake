# The longest tests start first: scripts/whole_parts.py runs each of those
# that take five seconds or more as a part of its own, ahead of the others,
# and ctest starts the tests of the highest COST first (a fresh build has no
# timings of its own). Else they would start in their turn, some of them
# last, and end the run well after the others. Each: its name as GoogleTest
# gives it, then about its seconds in the Release build and under the
# sanitizers (scripts/test's builds), 0 where that build skips it; a test
# missing here, or renamed, only starts in its turn.
set(vantorel_long_tests
  Kinds/PastesInASmallMemory.TheLargestCopyAcceptedPastesIntoEveryWindowOrIsRefusedWithAMessage/lights 55 0
  Kinds/PastesInASmallMemory.TheLargestCopyAcceptedPastesIntoEveryWindowOrIsRefusedWithAMessage/patches 52 0
  EachSpread/CollectionReaderSpread.EverySpecimenOfADocumentComputesAsOneReadAndComputedInTurn/one_thread 2 17
  EachSpread/CollectionReaderSpread.EverySpecimenOfADocumentComputesAsOneReadAndComputedInTurn/four_threads 2 17
  EachSpread/CollectionReaderSpread.EverySpecimenOfADocumentComputesAsOneReadAndComputedInTurn/a_pool_of_no_threads 2 17
  EachSpread/CollectionReaderSpread.EverySpecimenOfADocumentComputesAsOneReadAndComputedInTurn/a_pool_of_three 2 17
  ChartColorimetry.ExportsAreTheSameByteForByte 7 39
  ChartColorimetry.SumsOverTheSamplesAgreeWithTheGrid 6 31
  FileDialogOnTheDesktop.TheIdleApplicationSpendsNothingOnTheFoldersAnOpenDialogShowed 16 28
  PlainCode.test_graph_ui 10 27
  ImportOnTheDesktop.AFileTheMemoryGuardAdmitsImportsOrEndsInTheMemoryMessage 22 0
  ForeignPastesInASmallMemory.AnOwnerThatTellsNoSizeIsHeldWithinTheSameBound 32 0
  TextControls.AnotherProgramsLongTextIsCutToWhatEachControlShowsByEveryRoad 40 160
  ForeignTextInASmallMemory.EachTextControlHoldsWhatItShowsOfALongPaste 34 0
  ForeignTextInASmallMemory.ALongDropOnTheNoteIsHeldAsItShows 7 0
  ForeignPastesOnWayland.EachTextControlHoldsWhatItShowsOfALongPaste 30 0
  ForeignPastesInASmallMemory.RecordsTheGroupCannotTakeAreRefusedAndASmallTextIsAddedWhole 30 0
  ForeignPastesInASmallMemory.EscEndsATricklingReadAndTheOtherInputMeanwhileIsDropped 6 0
  LongNameTest.AReplacedOrClearedLongTextIsReplacedOrClearedAndAnEditBesideTheMarkKeepsTheRest 11 21
  ChartColorimetry.AChangeOfConditionsGivesTheValuesComputedAfresh 5 21
  Scripts.TracerRerunsOnlyTestsThatPassedWholeThenMetTheTracer 20 20
  Vantorel5LargeExport.EveryRecordOfTenThousandHoldsItsDeclaredFields 3 15
  LongTextTest.KeysTypedIntoALongLineFieldKeepAboutWhatAPlainLineFieldKeeps 13 14
  AppTest.FortyNewWindowsOnA1280By1024ScreenStayOnItCascadingBackToTheTop 9 13
  CollectionReader.AProgressThatThrowsWhatTheReadCatchesStillEndsTheReadWithItsOwnException 2 12
  CollectionReader.ADocumentsRecordsAreReadExactlyWhereTheirMemoryFits 1 12
  ChartColorimetry.EveryValueIsTheSameToTheLastBit 3 11
  AppMemory.TwelveOpenCopyCloseCyclesStayWithinSixteenMegabytesOfTheFirstClose 11 0
  ProgressOnTheDesktop.ShowsItsMessageAndBarFromTheFirstRecordOfAnOpenBesideBusyProcesses 2 10
  CollectionReader.EveryVersionsBarMovesFromTheFirstRecords 1 9
  PlainCode.ChartDigests 4 9
  AwayUi.AnyChangeIsDrawnAndGoingBackShowsThePictureDrawnBefore 3 8
  HeldDrawingTest.ALargeSelectionShownInStepsEndsAsOneShownAtOnce 1 8
  HeldDrawingTest.WhatIsPassedOverLeavesTheShownAndSavedGraphsAsTheyWere 4 8
  SerialWaitsOnTheDesktop.AClickDuringAPhotoResearchReadingTakesNoSecondReading 7 8
  OpenTest.TheProgressWindowIsDrawnDuringTheReadBeforeTheEventLoopRuns 1 7
  DesktopAtScale2.WindowPlacement 6 6
  DesktopOnAShortScreen.WindowPlacement 6 6
  CollectionReader.AProgressThatThrowsLeavesNoThreadOfTheReadRunning 1 6
  WindowsInFrontOnTheDesktop.ADialogOrMessageGivesTheKeysBackToTheWindowItWasOpenedFrom 5 6
  CollectionReader.PiecesGivenNoThreadsAreReadAndComputedOnTheReadersThread 1 6
  ListTest.EachInspectorRowShowsWritesTabsAndLocksTheMemberItNames 4 6
  EditKeys.EachKeyDoesWhatQtAndItsWindowMakeOfIt 2 5
  OpenMemory.WhatTheGuardAdmitsOpensAndWhatCannotFitIsRefused 5 0
  OpenMemory.TheLeastLimitThatAdmitsAFileAdmitsItWhereverItsPagesWereRead 5 0
  PreferencesTest.ATruncatedOrCorruptFileNeverBreaksTheSettings 1 5
  LongNameTest.AnEditOfALongTextKeepsWhatTheFieldDidNotShow 2 5
)

# The tests added here get their COST now; the discovered ones, which exist
# only once ctest reads what discovery wrote, from a file ctest reads after.
function(vantorel_long_test_costs)
  set(discovered "")
  set(list ${vantorel_long_tests})
  list(LENGTH list n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR r "${i} + 1")
    math(EXPR s "${i} + 2")
    list(GET list ${i} name)
    list(GET list ${r} cost)
    if(VANTOREL_SANITIZE)
      list(GET list ${s} cost)
    endif()
    if(cost EQUAL 0)
      continue()
    endif()
    if(TEST ${name})
      set_tests_properties(${name} PROPERTIES COST ${cost})
    else()
      string(APPEND discovered "set_tests_properties([==[${name}]==] PROPERTIES COST ${cost})\n")
    endif()
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/long_test_costs.cmake)
  file(WRITE ${file} "${discovered}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
