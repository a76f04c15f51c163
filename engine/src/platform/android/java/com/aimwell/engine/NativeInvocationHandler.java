package com.aimwell.engine;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

/**
 * The invocation handler of every proxy made by the engine's Java bridge. Its invoke is
 * native: the call goes to the C++ handler registered under {@code handle}; once that
 * handler is gone the call gets the default value of the method's return type.
 */
public final class NativeInvocationHandler implements InvocationHandler {
  private final long handle;

  NativeInvocationHandler(long handle) {
    this.handle = handle;
  }

  @Override
  public native Object invoke(Object proxy, Method method, Object[] args) throws Throwable;
}
