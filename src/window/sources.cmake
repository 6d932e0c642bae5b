# The main window's glue to the core: views of the core's models.
list(APPEND LUMORA_QT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TaskListView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowSignals.cpp
)
