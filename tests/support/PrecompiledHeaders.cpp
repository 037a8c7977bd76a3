// Compiles the test programs' shared precompiled headers (see CMakeLists.txt).
