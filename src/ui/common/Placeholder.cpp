// replaced by the first window code
