# Files of this subsystem: plain C++ rules (no Qt), then the Qt glue and windows.
list(APPEND LUMORA_RULES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TimeText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rounding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PathText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileProblems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFolderChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserProgramFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExitStatus.cpp
)
list(APPEND LUMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TerminationSignals.cpp
)
list(APPEND LUMORA_QT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ProgramInfo.cpp
)
