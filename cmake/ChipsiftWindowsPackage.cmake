# Windows packages.
