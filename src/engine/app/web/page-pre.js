// The page's address query reaches main() as its one argument: on the web the
// query is the command line (PageQuery reads it).
if (typeof location !== 'undefined' && typeof document !== 'undefined' && !Module['arguments']) {
  Module['arguments'] = [location.search];
}
