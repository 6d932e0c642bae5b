# The main window: its layout, its handlers (one file per subsystem they
# serve) and its views of the core.
list(APPEND LUMORA_QT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainForm.h
  ${CMAKE_CURRENT_LIST_DIR}/MainForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormChrome.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormProfiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormTasks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormAdding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormConvert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchRunState.h
  ${CMAKE_CURRENT_LIST_DIR}/BatchRun.h
  ${CMAKE_CURRENT_LIST_DIR}/BatchRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntakeQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntakeReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionJournal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskListBulk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskListView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowSignals.cpp
)
