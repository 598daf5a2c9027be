// Emscripten 3.1.6's dup() opens the file's path again: the copy has an
// offset of its own, a file already unlinked (tmpfile) gets a new empty one
// in its place, and a file renamed since it was opened is recreated under
// its old name. A recording is written through a copy made after such a
// rename, so the copy here is what POSIX says: the same open file, its node
// and its offset shared. (Streams of node's own files, under NODERAWFS, are
// left to the old way: node has no dup.)
mergeInto(LibraryManager.library, {
  __syscall_dup__deps: ['$FS', '$SYSCALLS'],
  __syscall_dup: function(fd) {
    var old = SYSCALLS.getStreamFromFD(fd);
    if (!old.stream_ops) return FS.open(old.path, old.flags, 0).fd;
    var share = function(stream, shared) {
      Object.defineProperty(stream, 'position', {
        get: function() { return shared.position; },
        set: function(value) { shared.position = value; },
        enumerable: true, configurable: true
      });
    };
    if (!old.sharedOffset) {
      old.sharedOffset = {position: old.position};
      share(old, old.sharedOffset);
    }
    var copy = FS.createStream(old);
    share(copy, old.sharedOffset);
    return copy.fd;
  }
});
