# Read by CTest in the web build, after the discovered tests: the few cases that
# the page's platform cannot give under node, kept out by name and shown as
# disabled rather than left to fail.
set(huedrop_desktop_only
  # node's file system makes no FIFO that reads as one.
  OutputFileTest.OnlyARegularFileOfItsOwnIsWrittenAndNothingWaits
  # Hard links fail with EMLINK in emscripten's file system.
  CommandLineTest.OneFileUnderAnyNameHasOneRole
  # A thread feeds the endless pipe; the web build has no threads.
  ScriptFile.LoadStopsAtTheSizeAndLineLimitsWhateverTheSource
  # Fork children to signal.
  StopSignals.ARepeatedSignalLetsTheStopFinishAndEndsOnlyAStopThatNeverDoes
  StopSignals.ASignalHeldFromTheStartIsCaughtOnceTheHandlersAreIn
  # Reads the file right after flush(); the web's writer writes between frames.
  Scenes.AFreshGameMergesItsRecordsByTheGamesRules
  # Read the file right after flush() too; the browser suite resets progress on the page's storage.
  ProgressReset.ClearsEveryStoredBestAndStarEvenWhenTheFileHoldsGreaterOnesAndTheMenuShowsAFreshStart
  ProgressReset.FromThePauseOverlayTheMenuClearsWhatThePlayScoredWhileItFaded
  # Wait for the records file to change while no frame runs; the web's writer writes between frames.
  "Moments/RecordWritesTest.AChangeWaitsForItsIntervalOnlyWhilePlayGoesOn/play goes on"
  "Moments/RecordWritesTest.AChangeWaitsForItsIntervalOnlyWhilePlayGoesOn/the game pauses"
  "Moments/RecordWritesTest.AChangeWaitsForItsIntervalOnlyWhilePlayGoesOn/the window loses the focus"
  "Moments/RecordWritesTest.AChangeWaitsForItsIntervalOnlyWhilePlayGoesOn/another scene comes"
  EndOfPlay.ThePlaysBestGoesToDiskAsThePlayEnds
)
set_tests_properties(${huedrop_desktop_only} PROPERTIES DISABLED TRUE)
