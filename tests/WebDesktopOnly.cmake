# Read by CTest in the web build, after the discovered tests: the few cases that
# the page's platform cannot give under node, kept out by name and shown as
# disabled rather than left to fail.
set(huedrop_desktop_only
  # node's file system makes no FIFO that reads as one.
  test_engine_core.OutputFileTest.OnlyARegularFileOfItsOwnIsWrittenAndNothingWaits
  # Hard links fail with EMLINK in emscripten's file system.
  test_app.CommandLineTest.OneFileUnderAnyNameHasOneRole
  # A thread feeds the endless pipe; the web build has no threads.
  test_app.ScriptFile.LoadStopsAtTheSizeAndLineLimitsWhateverTheSource
  # The page's folder is IndexedDB's (/libsdl), whatever data home is asked for.
  test_engine_app.UserFolder.IsMadeUnderTheDataHomeAskedForAndLeavesTheEnvironmentAsItWas
  # Fork children to signal.
  test_engine_app.StopSignals.ARepeatedSignalLetsTheStopFinishAndEndsOnlyAStopThatNeverDoes
  test_engine_app.StopSignals.ASignalHeldFromTheStartIsCaughtOnceTheHandlersAreIn
  # Reads the file right after flush(); the web's writer writes between frames.
  test_scenes.Scenes.AFreshGameMergesItsRecordsByTheGamesRules
  # Read the file right after flush() too; the browser suite resets progress on the page's storage.
  test_screens.ProgressReset.ClearsEveryStoredBestAndStarEvenWhenTheFileHoldsGreaterOnesAndTheMenuShowsAFreshStart
  test_screens.ProgressReset.FromThePauseOverlayTheMenuClearsWhatThePlayScoredWhileItFaded
  # Wait for the records file to change while no frame runs; the web's writer writes between frames.
  "test_engine_app.Moments/RecordWritesTest.AChangeWaitsForItsIntervalOnlyWhilePlayGoesOn/play goes on"
  "test_engine_app.Moments/RecordWritesTest.AChangeWaitsForItsIntervalOnlyWhilePlayGoesOn/the game pauses"
  "test_engine_app.Moments/RecordWritesTest.AChangeWaitsForItsIntervalOnlyWhilePlayGoesOn/the window loses the focus"
  "test_engine_app.Moments/RecordWritesTest.AChangeWaitsForItsIntervalOnlyWhilePlayGoesOn/another scene comes"
  test_play.EndOfPlay.ThePlaysBestGoesToDiskAsThePlayEnds
  # Compare the records file before and after watching, which needs flush() to write it at once.
  test_app.WatchBest.PauseTwiceAsFastAndLeaveWorkAndTheRecordsStayAsTheyWere
  test_app.WatchBest.TheWatchedPlayGivesTheOriginalsEventLogAtAnySpeedAndEndsOnTheMenu
  test_app.WatchBest.ABadKeptReplayIsAWarningAndTheResultsStay
  test_app.WatchBestFromTheMenu.APressHeldOnALevelWithAKeptBestWatchesItAndATapStillPlaysIt
  # Counts the desktop writer's renames through the file operations the page's store does not use.
  test_app.RunSession.AHeadlessBotReplacesItsRecordsAtMostOnceTwoSecondsOfTheWallsClock
  # Mesa's software rasteriser is a desktop driver; the browser draws on its own.
  test_engine_render.RasteriserThreads.AUsersOwnCountAlwaysWinsAndNoneGetsTheCheapestOne
)
set_tests_properties(${huedrop_desktop_only} PROPERTIES DISABLED TRUE)
