// Boost.Serialization leaves the object it was reading through a pointer allocated when a malformed
// archive makes the read throw: it cannot tell whether the object was constructed, so it frees nothing.
// The definitions-file tests read malformed files on purpose; this one leak is Boost's and is expected.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:boost::archive::detail::heap_allocation\n";
}
