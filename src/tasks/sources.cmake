# Files of this subsystem: plain C++ rules (no Qt), then the Qt glue and windows.
list(APPEND LUMORA_RULES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TaskRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockMoves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnShares.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaIntake.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskJournal.cpp
)
list(APPEND LUMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TaskList.h
  ${CMAKE_CURRENT_LIST_DIR}/TaskList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskIntake.h
  ${CMAKE_CURRENT_LIST_DIR}/TaskIntake.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JournalWriter.h
  ${CMAKE_CURRENT_LIST_DIR}/JournalWriter.cpp
)
