// A library that only carries the web pages' resources, for the tests.
