# Files of this subsystem: plain C++ rules (no Qt), then the Qt glue and windows.
list(APPEND LUMORA_RULES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ProbeParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaFacts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputPlan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputMove.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchOutcome.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FailureCause.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mp4Index.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncoderText.cpp
)
list(APPEND LUMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EncoderRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AsyncProbe.h
  ${CMAKE_CURRENT_LIST_DIR}/AsyncProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchEngine.h
  ${CMAKE_CURRENT_LIST_DIR}/BatchEngine.cpp
)
