// The leak checker's stop-the-world tracer can crash at exit beside Mesa's software-rasteriser
// threads on a 2-core machine, failing a test that passed. Leaks of our own code are checked by
// the headless tests; the window tests leave the leak check off.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
