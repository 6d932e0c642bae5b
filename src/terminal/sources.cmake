# Batches from the terminal: the command line's rules, then the run on the core.
list(APPEND LUMORA_RULES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TerminalOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TerminalLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunTrim.cpp
)
list(APPEND LUMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TerminalSetup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TerminalReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TerminalBatch.cpp
)
