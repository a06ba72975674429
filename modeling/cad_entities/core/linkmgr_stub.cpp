// Intentionally empty: the link graph that this file once stood in for is in
// linkmgr.cpp, linkremove.cpp, linkregen.cpp and the other link*.cpp files.
// The file can go once the build no longer lists it.
