# tw_find_jdk(): javac, jni.h and libjvm of one JDK (the one whose javac is on the path,
# unless JAVA_HOME says otherwise). Sets TW_JDK_FOUND; gives Java_JAVAC_EXECUTABLE,
# JNI::JNI (headers) and JNI::JVM (libjvm) in the calling folder.
macro(tw_find_jdk)
  find_package(Java 11 COMPONENTS Development QUIET)
  if(Java_JAVAC_EXECUTABLE AND NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" _tw_javac)
    get_filename_component(_tw_java_bin "${_tw_javac}" DIRECTORY)
    get_filename_component(JAVA_HOME "${_tw_java_bin}" DIRECTORY)
  endif()
  find_package(JNI COMPONENTS JVM QUIET)
  if(Java_JAVAC_EXECUTABLE AND JNI_FOUND)
    set(TW_JDK_FOUND TRUE)
  else()
    set(TW_JDK_FOUND FALSE)
  endif()
endmacro()
