SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The settled amount each invoice keeps (schema/branch/94_engine_settled.sql),
-- counted once for the invoices stored before it was kept, and whether each
-- return and payment allocation names an invoice of its own customer
-- (schema/branch/97_engine_settled_named.sql) for the rows not marked yet.
CALL mtr_HitungDilunasi(NULL);
