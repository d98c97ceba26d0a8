# Aligns the data block of an rcc-generated source: cmake -DSOURCE= -DOUTPUT= -DALIGNMENT= -P
file(READ "${SOURCE}" text)
set(declaration "static const unsigned char qt_resource_data[")
string(FIND "${text}" "${declaration}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SOURCE}: no '${declaration}' to align")
endif()
string(REPLACE "${declaration}" "alignas(${ALIGNMENT}) ${declaration}" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
