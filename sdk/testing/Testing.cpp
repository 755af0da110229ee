// The loopback servers of the SDK tests live beside this file.
