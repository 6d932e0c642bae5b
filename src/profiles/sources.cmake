# Files of this subsystem: plain C++ rules (no Qt), then the Qt glue and windows.
list(APPEND LUMORA_RULES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ProfileModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceLimits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileSaving.cpp
)
