SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Recounts the FIFO remainders of the office-inventory items whose lines
-- changed (tb_fifo_kotor), every 10 seconds, each item in a transaction of
-- its own that waits for no lock (HitungFifoLatar): an item being written
-- waits for the next run.

DELIMITER $$

CREATE OR REPLACE EVENT ev_HitungFifoInventaris
ON SCHEDULE EVERY 10 SECOND
ON COMPLETION PRESERVE
ENABLE
DO BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION ROLLBACK;
  SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED;
  SET SESSION innodb_lock_wait_timeout = 0;
  CALL HitungFifoLatar();
END$$

DELIMITER ;
