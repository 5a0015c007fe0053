// batch evaluation
