# SPDX-License-Identifier: MIT
# Sourced by run.sh and test.sh in the top folder of the tree, once the packages are installed.
# as_tree_owner COMMAND...: run as root in a tree that belongs to another user (with sudo, or as root
# in a user's clone), starts COMMAND again as the tree's owner, so that build/ stays the owner's to
# write and the program runs as the owner. An ordinary user whose build/ holds files of another user
# (left by an earlier run as root) is told how to take it back, instead of the build failing on them.
as_tree_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    if [ "$(stat -c %u .)" -ne 0 ]; then
      echo "Building as $(stat -c %U .), the owner of $PWD."
      exec runuser -u "$(stat -c %U .)" -- "$@"
    fi
    return 0
  fi
  if [ -e build ] && [ -n "$(find build ! -user "$(id -u)" -print -quit)" ]; then
    echo "build/ holds files of another user (an earlier run as root?). Take it back with" >&2
    echo "  sudo chown -R $(id -un): $PWD/build" >&2
    exit 1
  fi
}
