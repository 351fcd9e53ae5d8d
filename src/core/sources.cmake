list(APPEND LOGIC_SOURCES
  ${CURRENT_SUBSYSTEM_DIR}/path_line.cpp
  ${CURRENT_SUBSYSTEM_DIR}/record_types.cpp
)
